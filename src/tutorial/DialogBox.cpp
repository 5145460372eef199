// The dialogue bubble and its OK button.
#include "tutorial/DialogBox.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "tutorial/TutorialDialogs.h"

void DialogBox::ShowText(const std::string& text) {
    platform::SetShown(_chatPanel, true);
    if (platform::ui::Text* label = _chatText.Get()) label->mText = text;
}

void DialogBox::OnEnable() {
    platform::Transform* parent = GetTransform().Parent();
    _tutorial.Reset(parent ? parent->GetGameObject().GetComponent<TutorialDialogs>() : nullptr);
    platform::ui::Button* ok = _okBtn.Get();
    if (!ok) return;
    // The chain is found again each time: a handler never outlives the box or the chain it talks to.
    platform::Ref<DialogBox> self(this);
    if (hideTutorOnOk) {
        ok->AddListener([self] {
            if (DialogBox* box = self.Get()) box->GetGameObject().SetActive(false);
        });
    } else {
        ok->AddListener([self] {
            DialogBox* box = self.Get();
            if (TutorialDialogs* chain = box ? box->_tutorial.Get() : nullptr) chain->ShowNext();
        });
    }
}

void DialogBox::OnDisable() {
    if (platform::ui::Button* ok = _okBtn.Get()) ok->RemoveAllListeners();
}
