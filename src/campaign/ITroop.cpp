// The initial-troop entries of the battle scene.
#include "campaign/ITroop.h"

#include "catalogue/ArmyConfig.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "profile/PlayerProfile.h"

// Reads a troop's data from its catalogue config and its unlock state from the army profile, and
// fills the list entry with both. SetupUI stores the availability, and OnClick goes by that stored
// value, so a later unlock takes effect only after SetupUI runs again.
int ITroop::GetId() const {
    return mConfig ? mConfig->mId : -1;
}

const std::string& ITroop::GetSpritePath() const {
    // Static, so the returned reference stays valid after the call.
    static const std::string NONE;
    return mConfig ? mConfig->mSpritePath : NONE;
}

bool ITroop::IsAvailable() const {
    if (!mConfig) return false;
    const playerProfile::ArmyDefine* owned =
        playerProfile::PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(mConfig->mId);
    return owned && owned->ArmyLevel > 0;
}

void ITroopSlectecObj::SetSelected(bool selected) {
    mSelected = selected;
    if (platform::GameObject* mark = mSelectedMark.Get()) mark->SetActive(selected);
}

void ITroopSlectecObj::SetupUI(const ITroop& data) {
    mData = data;
    mAvailable = data.IsAvailable();
    if (platform::ui::Image* icon = mIcon.Get()) icon->mSprite = data.GetSpritePath();
    if (platform::GameObject* cover = mLockCover.Get()) cover->SetActive(!mAvailable);
    auto* button = GetGameObject().GetComponent<platform::ui::Button>();
    if (!button) return;
    button->mInteractable = mAvailable;
    // SetupUI can run again on the same entry; adding the listener each time would make one click
    // call OnClick repeatedly.
    if (!mBound) {
        platform::Ref<ITroopSlectecObj> self(this);
        button->AddListener([self] {
            if (ITroopSlectecObj* entry = self.Get()) entry->OnClick();
        });
        mBound = true;
    }
}

void ITroopSlectecObj::OnClick() {
    if (!mAvailable) return;
    // The list hears first and drops the previous ring; this entry then wears it.
    if (mClick) mClick(*this);
    Select();
}
