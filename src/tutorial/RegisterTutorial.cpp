// Registers the tutorial's and the intro's component types by their class names.
#include "tutorial/RegisterTutorial.h"

#include "tutorial/CharIntroCtrl.h"
#include "tutorial/DialogBox.h"
#include "tutorial/HandTutCtrl.h"
#include "tutorial/HandTutStarter.h"
#include "tutorial/IntroVidCtrl.h"
#include "tutorial/TutMng.h"
#include "tutorial/TutorialDialogs.h"
#include "tutorial/TutorialFrame.h"
#include "tutorial/TutorialHighlighter.h"
#include "tutorial/TutorialManager.h"

// Fills the given registry with the component types of the tutorial and the intro, each under a
// string equal to its class name. The strings are written by hand, so renaming a class does not
// change its registered name, and a new component is not covered until it gets its own line.
void RegisterTutorialComponents(platform::ComponentRegistry& registry) {
    registry.Register<TutMng>("TutMng");
    registry.Register<HandTutCtrl>("HandTutCtrl");
    registry.Register<HandTutStarter>("HandTutStarter");
    registry.Register<TutorialDialogs>("TutorialDialogs");
    registry.Register<DialogBox>("DialogBox");
    registry.Register<TutorialHighlighter>("TutorialHighlighter");
    registry.Register<TutorialManager>("TutorialManager");
    registry.Register<TutorialDim>("TutorialDim");
    registry.Register<IntroVidCtrl>("IntroVidCtrl");
    registry.Register<CharIntroCtrl>("CharIntroCtrl");
}
