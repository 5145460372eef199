// One bubble of a chain of dialogue: a panel with a text and an OK button that goes on with the chain.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

class TutorialDialogs;

class DialogBox : public platform::Component {
  public:
    platform::Ref<platform::GameObject> _chatPanel;
    platform::Ref<platform::ui::Text> _chatText;
    platform::Ref<platform::ui::Button> _okBtn;
    bool hideTutorOnOk = false;  ///< OK closes this bubble only, instead of going on with the chain
    platform::Ref<TutorialDialogs> _tutorial;  ///< the chain on the parent, found when shown

    static void Describe(platform::FieldSet<DialogBox>& f) {
        f.Field("_chatPanel", &DialogBox::_chatPanel)
            .Field("_chatText", &DialogBox::_chatText)
            .Field("_okBtn", &DialogBox::_okBtn)
            .Field("hideTutorOnOk", &DialogBox::hideTutorOnOk);
    }

    void ShowText(const std::string& text);

    void OnEnable() override;
    void OnDisable() override;
};
