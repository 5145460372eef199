// Registers the progression screens' and previews' component types by their class names.
#include "progression/RegisterProgression.h"

#include "progression/Commander3D.h"
#include "progression/CommanderMenu.h"
#include "progression/FormPreviewCtrl.h"
#include "progression/Forms_Menu.h"
#include "progression/InitialTroopCtrl.h"
#include "progression/PortalCtrl.h"
#include "progression/PortalPopup.h"
#include "progression/PreviewCamera.h"
#include "progression/TroopDetail3DCtrl.h"
#include "progression/TroopDetailMenu.h"
#include "progression/TroopsMenu.h"

// Makes each component type of the progression screens and previews known to the registry under a
// string equal to its class name, the underscore in Forms_Menu included. The compiler does not
// compare the string with the type, so renaming a class means changing both. TroopPreview and
// PreviewSoldier have no include of their own name and come in through the other headers.
void RegisterProgressionComponents(platform::ComponentRegistry& registry) {
    registry.Register<TroopsMenu>("TroopsMenu");
    registry.Register<TroopPreview>("TroopPreview");
    registry.Register<InitialTroopCtrl>("InitialTroopCtrl");
    registry.Register<TroopDetailMenu>("TroopDetailMenu");
    registry.Register<TroopDetail3DCtrl>("TroopDetail3DCtrl");
    registry.Register<PreviewCamera>("PreviewCamera");
    registry.Register<Forms_Menu>("Forms_Menu");
    registry.Register<FormPreviewCtrl>("FormPreviewCtrl");
    registry.Register<PreviewSoldier>("PreviewSoldier");
    registry.Register<PortalCtrl>("PortalCtrl");
    registry.Register<PortalPopup>("PortalPopup");
    registry.Register<CommanderMenu>("CommanderMenu");
    registry.Register<Commander3D>("Commander3D");
}
