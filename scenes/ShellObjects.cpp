#include "scenes/ShellObjects.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "shell/DialogPopup.h"
#include "shell/SupportPopup.h"

void AddShellObjects(engine::Scene&) {
    engine::GameObject::Create("DialogPopup")->AddComponent<DialogPopup>();
    engine::GameObject::Create("SupportPopup")->AddComponent<SupportPopup>();
}
