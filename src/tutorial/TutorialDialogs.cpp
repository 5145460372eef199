// Stepping through a chain of dialogue bubbles.
#include "tutorial/TutorialDialogs.h"

#include "platform/core/GameObject.h"

// Each call shows the entry at _count, then advances it and reports the new count. With two texts,
// the third call hides the object and runs _DoneCallback, yet still reports 3. ShowSpecificDialog
// leaves _count alone, so the next ShowNext resumes where the chain stood.
void TutorialDialogs::ShowNext() {
    _whichBubble = !_whichBubble;
    ShowEntry(_count);
    _count += 1;
    if (_DoneStepCallback) _DoneStepCallback(_count);
}

void TutorialDialogs::ShowSpecificDialog(int index) {
    _whichBubble = !_whichBubble;
    ShowEntry(index);
}

void TutorialDialogs::ShowEntry(int index) {
    const int count = static_cast<int>(texts.size());
    if (index < 0) return;
    // Past the last text (an empty chain included) the chain is over.
    if (index >= count) {
        GetGameObject().SetActive(false);
        if (_DoneCallback) _DoneCallback();
        return;
    }
    if (index > 0) {
        for (const platform::Ref<DialogBox>& box : dialogBoxes) {
            if (DialogBox* b = box.Get()) b->GetGameObject().SetActive(false);
        }
    }
    ShowBox(index);
}

void TutorialDialogs::ShowBox(int index) {
    // Texts may outnumber boxes: such an entry shows nothing, though the count still moves on.
    if (index >= static_cast<int>(dialogBoxes.size())) return;
    DialogBox* box = dialogBoxes[index].Get();
    if (!box) return;
    box->GetGameObject().SetActive(true);
    box->ShowText(texts[index]);
}
