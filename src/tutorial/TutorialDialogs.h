// A chain of dialogue bubbles: each text in its own box, shown one after the other as the player goes on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "tutorial/DialogBox.h"

class TutorialDialogs : public platform::Component {
  public:
    std::vector<std::string> texts;
    std::vector<platform::Ref<DialogBox>> dialogBoxes;  ///< one per text, children of this object
    bool _whichBubble = false;                          ///< flips with every bubble shown
    int _count = 0;                                     ///< the next entry to show
    std::function<void()> _DoneCallback;                ///< the chain ran past its last text
    std::function<void(int)> _DoneStepCallback;         ///< told the new count after every ShowNext

    static void Describe(platform::FieldSet<TutorialDialogs>& f) {
        f.Field("texts", &TutorialDialogs::texts).Field("dialogBoxes", &TutorialDialogs::dialogBoxes);
    }

    void ShowNext();
    void ShowSpecificDialog(int index);

    void OnEnable() override { ShowNext(); }

  private:
    void ShowEntry(int index);
    void ShowBox(int index);
};
