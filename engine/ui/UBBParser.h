#pragma once
// UBBParser: turns text with UBB markup ("[color=#ff0000]3[/color] keys[br]next") into
// styled runs. Built-in tags: color, size, b, i, u, br. A game can add or replace tags
// with SetTagHandler, or install a parser of its own through UIConfig.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UITypes.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    Color color;
    float size = 0;  // pixels; 0 = the field's size
    bool bold = false, italic = false, underline = false;
    bool lineBreak = false;  // a line break follows this run
};

class UBBParser {
public:
    // The style in force while parsing; tag handlers push and pop it.
    struct State {
        std::vector<TextRun> styles;  // stack; back() is current (text unused)
        std::vector<TextRun>* out = nullptr;
        void Push() { styles.push_back(styles.back()); }
        void Pop() {
            if (styles.size() > 1) styles.pop_back();
        }
        TextRun& current() { return styles.back(); }
        void LineBreak();  // ends the current line
        void Emit(std::string_view text);  // adds literal text in the current style
    };
    // Called for "[name=attr]" (closing false) and "[/name]" (closing true).
    using TagHandler = std::function<void(State&, bool closing, std::string_view attr)>;

    UBBParser();
    virtual ~UBBParser() = default;

    void SetTagHandler(std::string name, TagHandler handler);
    // Runs in order; `base` gives the style outside any tag.
    virtual std::vector<TextRun> Parse(std::string_view text, const TextRun& base);

private:
    std::map<std::string, TagHandler, std::less<>> handlers_;
};

}  // namespace engine::ui
