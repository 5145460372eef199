// The live formation preview (object "Form3d"): 27 soldiers that march into the layout of the formation
// on display, seen through the formation screen's window.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

/// How a preview soldier fights, which decides its place: melee soldiers take the first slots.
enum class ePreviewAtkType { TROOP_ATK_SHORT, TROOP_ATK_RANGE };

/// One soldier of the preview: walks at its troop's move speed to the point it was sent to, then stands.
class PreviewSoldier : public platform::Component {
  public:
    static constexpr float ARRIVE_DISTANCE = 0.1f;  ///< world units from the slot that count as there
    static constexpr float MARCH_FACTOR = 2.0f;     ///< soldiers walk to a slot at twice their speed

    ePreviewAtkType mAtkType = ePreviewAtkType::TROOP_ATK_SHORT;
    float mMoveSpd = 3.5f;  ///< world units per second
    int mIndexInForm = -1;  ///< place in the order of the formation on display
    platform::Vector3 mTarget;
    bool mMarching = false;

    static void Describe(platform::FieldSet<PreviewSoldier>& f);

    /// Sends the soldier to a slot (the preview's counterpart of a unit's CommandDefend).
    void CommandDefend(float x, float y, float z, int index, int formId);

    void Update() override;
};

class FormPreviewCtrl : public platform::Component {
  public:
    static constexpr int TROOP_COUNT = 27;
    static constexpr float ROW_STEP = 2.5f;  ///< world units each further pass over the slots stands back
    static constexpr float SOLDIER_SCALE = 0.8f;

    std::vector<platform::Ref<platform::GameObject>> mListForm;   ///< child i of "ListForm": layout i
    std::vector<platform::Ref<platform::GameObject>> mListTroop;  ///< the soldiers
    int mShownForm = -1;                                          ///< the layout the soldiers march to

    static void Describe(platform::FieldSet<FormPreviewCtrl>& f);

    /// The copy that runs; null before the first one is created.
    static FormPreviewCtrl* Instance();

    /// Builds the soldiers (once) and shows formation 0; called by the app root at start.
    void Initial();
    void SetupTroop(int troopId);
    /// Sends every soldier to its place in the layout of `formId`; an unknown layout changes nothing.
    void ActiveFrom(int formId);

    /// Where soldier `index` of the order stands in a layout of `slots` (slot positions in world units).
    static platform::Vector3 SlotTarget(const std::vector<platform::Vector3>& slots, int index);

    void Awake() override;

  private:
    bool mIsDuplicate = false;
    bool mBuilt = false;
};
