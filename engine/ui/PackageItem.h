#pragma once
// PackageItem: one entry of a UI package (a sprite, a font, a sound or a component), and
// the parsed description of the elements a component is built from. Read-only once the
// package has loaded; UIObjectFactory builds objects from it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/ui/Relations.h"
#include "engine/ui/UITypes.h"
#include "engine/ui/Gears.h"

namespace engine::ui {

class UIPackage;

enum class PackageItemType { Image, Font, Sound, Component };

// The class a component item builds.
enum class ObjectKind { Graph, Image, Text, Loader, Component, Button, Label, ProgressBar, List };

enum class ShapeType { Empty, Rect, RoundRect, Ellipse, Polygon };
enum class AutoSizeType { None, Both, Height };
enum class LoaderFill { None, Scale, ScaleFree };
enum class ButtonMode { Common, Check, Radio };
enum class ListLayout { Column, Row };
enum class TransitionProp { XY, Size, Scale, Alpha, Rotation, Color, Visible };

struct GearDesc {
    GearKind kind = GearKind::Display;
    std::string controller;
    std::vector<int> pages;                          // Display
    std::vector<std::pair<int, GearValue>> values;  // other kinds
};

struct RelationDesc {
    std::string target;  // sibling name; empty = the parent
    std::vector<RelationType> types;
};

// One element of a component's tree, with every property the format allows.
struct ElementDesc {
    ObjectKind kind = ObjectKind::Graph;
    std::string id, name;
    std::string src;  // Component kinds: url of the component item it instantiates
    Vec2 xy{0, 0};
    std::optional<Vec2> size;
    Vec2 pivot{0, 0};
    bool anchor = false;
    Vec2 scale{1, 1};
    float rotation = 0, alpha = 1;
    bool visible = true, touchable = true, grayed = false;
    int sortingOrder = 0;
    // graph
    ShapeType shape = ShapeType::Empty;
    Color fillColor, lineColor{0, 0, 0, 1};
    float lineSize = 0, corner = 0;
    std::vector<Vec2> points;
    // image (src = sprite url), loader
    Color color;
    FillMethod fillMethod = FillMethod::None;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1;
    std::string url, material;
    LoaderFill loaderFill = LoaderFill::None;
    // text
    std::optional<std::string> text;  // also a button's or label's title
    std::string font;
    float fontSize = 24;
    Color textColor{0, 0, 0, 1};
    AlignType align = AlignType::Left;
    VertAlignType valign = VertAlignType::Top;
    bool ubb = false, singleLine = false;
    AutoSizeType autoSize = AutoSizeType::None;
    TextDirection direction = TextDirection::Inherit;
    Color strokeColor{0, 0, 0, 1};
    float strokeSize = 0, letterSpacing = 0, lineSpacing = 0;
    // component instances
    std::optional<std::string> icon;
    std::optional<bool> selected;
    std::optional<float> value, max;
    // list
    std::string defaultItem;
    ListLayout layout = ListLayout::Column;
    float lineGap = 0, columnGap = 0;
    bool isVirtual = false;
    int numItems = 0;
    bool selectable = true;

    std::vector<GearDesc> gears;
    std::vector<RelationDesc> relations;
};

struct ControllerDesc {
    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
};

struct TrackKeyDesc {
    float time = 0;       // seconds from the start of the transition
    float value[4] = {0, 0, 0, 0};
    Ease ease = Ease::Linear;  // towards the next key
    bool tween = true;    // false: hold this value until the next key
    std::string label;    // SetValue(label, ...) replaces the value; also a hook point
};

struct TrackDesc {
    std::string target;  // child name; empty = the component itself
    TransitionProp prop = TransitionProp::XY;
    std::vector<TrackKeyDesc> keys;  // in time order
};

struct TransitionDesc {
    std::string name;
    bool autoPlay = false;
    int autoPlayTimes = 1;  // -1 forever
    float autoPlayDelay = 0;
    std::vector<TrackDesc> tracks;
    std::vector<std::pair<std::string, float>> labels;  // hook points: name, seconds
};

struct ComponentDesc {
    ObjectKind kind = ObjectKind::Component;  // Component, Button, Label or ProgressBar
    Vec2 size{100, 100};
    bool opaque = true, clip = false;
    std::vector<ControllerDesc> controllers;
    std::vector<ElementDesc> children;
    std::vector<TransitionDesc> transitions;
    // button
    ButtonMode mode = ButtonMode::Common;
    std::string sound;  // empty: UIConfig::buttonSound
    float soundVolume = 1;
    // progress bar
    float value = 0, max = 100;
};

struct PackageItem {
    const UIPackage* owner = nullptr;
    PackageItemType type = PackageItemType::Image;
    std::string id, name;
    std::string file;         // Image: texture resource path; Font/Sound: resource path
    Rect rect;                // Image: source rectangle in the texture, pixels
    std::optional<Rect> scale9;
    float fontSize = 24;      // Font: default size
    std::shared_ptr<const ComponentDesc> component;  // Component

    std::string url() const;  // "ui://" + package id + item id
};

}  // namespace engine::ui
