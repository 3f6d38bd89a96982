// roll_langcheck: checks the game's languages against en_US (entries, placeholders and
// markup) and measures every translated text in its field at the design size, with the
// packaged fonts. Prints one line per problem, then a summary. Exit status 0 when clean,
// 1 when a problem was found, 2 on bad arguments.
#include <iostream>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"
#include "engine/sdl/TtfText.h"
#include "engine/ui/UIConfig.h"
#include "game/framework/text/MyUBBParser.h"
#include "game/session/Session.h"
#include "tools/langcheck/LanguageContent.h"

int main(int argc, char** argv) {
    CLI::App cli{"Checks the language files against en_US and measures their texts in the UI fields"};
    std::string dataRoot = ROLL_DATA_DIR;
    std::string langueDir;
    cli.add_option("--data-root", dataRoot, "Packaged data folder: UI packages and fonts (default: the build's data/)");
    cli.add_option("--langue", langueDir, "Folder of the language files (default: <data-root>/Langue)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 2;
    }
    if (langueDir.empty()) langueDir = dataRoot + "/Langue";

    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    session::Session game(session::SessionDescription::ContentOnly(dataRoot));
    if (!game.problem().empty()) {
        std::cerr << "roll_langcheck: " << game.problem() << "\n";
        return 1;
    }
    auto fonts = std::make_shared<engine::TtfFonts>();
    engine::ui::UIConfig::SetTextMeasurer(std::make_shared<engine::TtfTextMeasurer>(fonts));
    engine::ui::UIConfig::SetUBBParser(std::make_shared<game::MyUBBParser>());

    const langcheck::LanguageReport report = langcheck::CheckLanguages(langueDir, dataRoot + "/Fonts");
    for (const std::string& fault : report.faults) std::cout << fault << "\n";
    if (report.faults.empty())
        std::cout << "languages ok: " << report.languages << " languages, " << report.measured << " texts measured\n";
    else
        std::cout << report.faults.size() << " problem" << (report.faults.size() == 1 ? "" : "s") << " in "
                  << report.languages << " languages (" << report.measured << " texts measured)\n";
    engine::ui::UIConfig::Reset();
    return report.faults.empty() ? 0 : 1;
}
