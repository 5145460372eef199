// An initial-troop choice of the battle scene: the troop it stands for and its entry in the list.
#pragma once

#include <string>
#include <utility>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "widgets/ListviewSelectableBase.h"

namespace armyConfig {
class TroopConfig;
}

/// One troop type of the catalogue, as the list of initial troops carries it. Two are the same when
/// their troop ids are.
class ITroop {
  public:
    ITroop() = default;
    explicit ITroop(const armyConfig::TroopConfig& config) : mConfig(&config) {}

    bool IsEqua(const ITroop& other) const { return GetId() == other.GetId(); }
    /// −1 for an empty entry.
    int GetId() const;
    /// The troop's picture ("UI/TroopIcons/troop_0"); empty for an empty entry.
    const std::string& GetSpritePath() const;
    /// The army profile has the troop unlocked (level above 0).
    bool IsAvailable() const;
    const armyConfig::TroopConfig* Config() const { return mConfig; }

  private:
    const armyConfig::TroopConfig* mConfig = nullptr;  ///< owned by the catalogue, read-only
};

/// The entry of one troop: its picture on a round badge, a ring while chosen, and a lock cover with the
/// click switched off while the troop is not unlocked.
class ITroopSlectecObj : public platform::Component, public Quillon::UI::Core::ISelecableObject<ITroop> {
  public:
    platform::Ref<platform::ui::Image> mIcon;           ///< shows the troop's picture
    platform::Ref<platform::GameObject> mSelectedMark;  ///< the ring around the chosen troop
    platform::Ref<platform::GameObject> mLockCover;     ///< covers a troop that is not unlocked

    static void Describe(platform::FieldSet<ITroopSlectecObj>& f) {
        f.Field("mIcon", &ITroopSlectecObj::mIcon)
            .Field("mSelectedMark", &ITroopSlectecObj::mSelectedMark)
            .Field("mLockCover", &ITroopSlectecObj::mLockCover);
    }

    ITroop Data() const override { return mData; }
    bool Selected() const override { return mSelected; }
    void SetSelected(bool selected) override;
    void SetupUI(const ITroop& data) override;
    void Select() override { SetSelected(true); }
    void Deselect() override { SetSelected(false); }
    void SetClickCallback(ClickCallback callback) override { mClick = std::move(callback); }

    /// The entry's button: a locked troop does not answer.
    void OnClick();

  private:
    ITroop mData;
    bool mSelected = false;
    bool mAvailable = false;
    bool mBound = false;  ///< the button already calls OnClick
    ClickCallback mClick;
};

/// The battle scene's list of initial troops (the `listInitialTroop` of the player controller).
class InitialTroopList : public Quillon::UI::Core::ListviewSelectableBase<ITroop> {
  public:
    static void Describe(platform::FieldSet<InitialTroopList>& f) { DescribeList(f); }
};
