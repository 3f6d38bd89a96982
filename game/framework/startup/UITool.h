#pragma once
// UITool: makes UI packages available. A package is read on the next frame; callers that
// ask for it meanwhile wait together and are called back in the order they asked, once it
// is there; later callers are called back at once. It remembers which packages it added
// and which must survive a restart, so a restart can drop the rest.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/Callback.h"

namespace game {

class UITool {
public:
    UITool() = delete;

    static constexpr std::string_view UI_DIR = "UI/";

    // Makes package `packageName` (resource UI_DIR + dirOffset + packageName) available,
    // then calls `onComplete`. The same callback waits at most once per package. A package
    // that cannot be read is logged (by the UI library, with the file and the problem, and
    // here) and its callers are still called back, so nothing waits for it for ever; the
    // windows of such a package show without content, and the next call tries again.
    // Packages loaded with needDisposeWhenRestart false survive RemoveAllPackage.
    static void LoadUIPackage(std::string_view packageName, const Callback& onComplete, bool needDisposeWhenRestart,
                              std::string_view dirOffset = {});
    // The same with a plain function (it is never taken for another caller's).
    static void LoadUIPackage(std::string_view packageName, std::function<void()> onComplete,
                              bool needDisposeWhenRestart, std::string_view dirOffset = {});
    // The same without a callback.
    static void LoadUIPackage(std::string_view packageName, bool needDisposeWhenRestart);

    // Removes every package this tool added except the persistent ones (a restart).
    static void RemoveAllPackage();

    static bool IsLoaded(std::string_view packageName);
    static bool IsLoading(std::string_view packageName);
    static const std::vector<std::string>& lstPackAdded() { return _lstPackAdded; }
    static const std::vector<std::string>& lstPackPersistence() { return _lstPackPersistence; }

    // Makes the windows' UI sources load through this tool (marked to go on a restart).
    static void InstallWindowLoader();

    // Forgets everything (the process-wide reset).
    static void Reset();

private:
    struct Waiting {
        Callback delegate;            // compared, so one callback waits once
        std::function<void()> plain;  // never compared
    };
    struct Loading {
        std::string packageName;
        std::vector<Waiting> callbacks;
    };

    static void Request(std::string_view packageName, Waiting waiting, bool needDisposeWhenRestart,
                        std::string_view dirOffset);
    static void Add(const std::string& packageName, const std::string& path);

    static inline std::vector<std::string> _lstPackAdded;
    static inline std::vector<std::string> _lstPackPersistence;
    static inline std::vector<Loading> _dicLoadingCallBack;  // in the order the loads began
};

}  // namespace game
