/*
 * Fills the start-up's hooks with functions that look up the singletons when they are called, so a
 * RemoteConfig replaced after installation is still reached.
 */
#include "game/services/RemoteConfigSetup.h"

#include "game/services/RemoteConfig.h"
#include "game/services/RmtCfg.h"
#include "game/services/RmtCfgDef.h"
#include "game/services/ThirdInit.h"

namespace game {

void InstallRemoteConfig(ThirdInitSeams& seams) {
    seams.initDefaultRemoteConfig = [] { RmtCfgDef::InitDefault(); };
    seams.readRemoteConfig = [] {
        // Marks the service ready, which sends out a fetch wanted earlier.
        RemoteConfig::inst().Init();
        RmtCfg::inst().InitRmtCfg(RmtCfgDef::defaultCfg);
    };
    seams.fetchComplete = [](const SdkEvent& event) { return RemoteConfig::inst().FetchCfgComplete(event); };
    seams.ignoreEvents = [] { return RmtCfg::inst().IgnoreEvent(); };
}

}  // namespace game
