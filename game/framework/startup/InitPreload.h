#pragma once
// InitPreload: the preload trigger of the start scene. When created it loads the current
// language's code texts and UI texts (once per trigger: a restart through the start scene
// brings a new one, and with it the texts of the language chosen meanwhile) and sets the
// UI's text direction for that language; when it starts it opens the preload window.
#include "engine/core/Behaviour.h"

namespace game {

class InitPreload : public engine::Behaviour {
public:
    bool initlized = false;  // the texts are loaded

    void Awake() override;
    void Start() override;
};

}  // namespace game
