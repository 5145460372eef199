// The battle's frame work: unit updates, then bars, labels and billboards over the frame's final positions.
#include "battle/BattleUnitSystem.h"

#include <algorithm>

#include "battle/CharactorBehavior.h"
#include "battle/billboardCanvas.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/Prefetch.h"
#include "platform/fx/Figure.h"
#include "platform/io/Random.h"
#include "platform/physics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace {

constexpr float DEFAULT_HEAD_HEIGHT = 1.7f;  ///< world units, for a unit drawn without a figure

/// World units from the ground to the top of the unit's figure, flyers' height above the ground included.
float HeadHeight(CharactorBehavior& unit) {
    const platform::Figure* figure = unit.DrawnFigure();
    return figure ? figure->mHeight + figure->mHover : DEFAULT_HEAD_HEIGHT;
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T& item, bool duringPass) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    if (duringPass) {
        *it = nullptr;
    } else {
        list.erase(it);
    }
}

}  // namespace

void BattleUnitSystem::OnPhase(platform::Phase phase, platform::World& world) {
    if (phase == platform::Phase::Update) {
        UpdateUnits(world);
    } else if (phase == platform::Phase::LateUpdate) {
        PlaceWidgets(world);
    }
}

void BattleUnitSystem::UpdateUnits(platform::World& world) {
    const float delta = world.GetTime().DeltaTime();
    mUpdating = true;
    // Units spawned during the pass (by a hit that kills a portal's last foe, say) wait for the next frame.
    const std::size_t count = mUnits.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Units lie scattered on the heap: their headers are asked for well ahead, and what a frame of
        // theirs reads once the header is there.
        if (i + platform::PREFETCH_AHEAD < count)
            platform::PrefetchForRead(mUnits[i + platform::PREFETCH_AHEAD]);
        const std::size_t half = i + platform::PREFETCH_AHEAD / 2;
        if (half < count && mUnits[half]) mUnits[half]->PrefetchFrame();
        CharactorBehavior* unit = mUnits[i];
        if (unit && unit->Started()) unit->FrameUpdate(delta);
    }
    mUpdating = false;
    std::erase(mUnits, nullptr);
    // Strikes start and land in the animators' step, and the one that steps first acts first: two foes
    // swinging in the same frame would always resolve for the one made earlier, who could kill or stagger
    // the other before its blow fell, and the blows and volleys that follow a strike would come in the
    // same order. Stepping in an order drawn from the battle's random source favours neither side, and a
    // seed still replays the same battle.
    // Only the fighters' animators are drawn for, and only while both sides have some: screens that
    // differ between a battle and its replay, and the frames of a result popup, take no numbers from the
    // source.
    if (BothSidesFight()) {
        world.System<platform::AnimatorSystem>().ShuffleStepOrder(
            platform::Random::Shared(), [](const platform::Animator& animator) {
                const platform::GameObject& object = animator.GetGameObject();
                return object.CompareTag("CELL_TAG") || object.CompareTag("VIRUS_TAG");
            });
    }
}

bool BattleUnitSystem::BothSidesFight() const {
    bool cell = false;
    bool virus = false;
    for (const CharactorBehavior* unit : mUnits) {
        if (!unit || !unit->IsAlive()) continue;
        (unit->GetCharType() == CELL ? cell : virus) = true;
        if (cell && virus) return true;
    }
    return false;
}

void BattleUnitSystem::PlaceWidgets(platform::World& world) {
    platform::Camera* camera = platform::Camera::Main(world);
    if (!camera) return;
    const platform::CameraRig rig = camera->Rig();
    if (mWidgetsDrawn) PlaceUnitWidgets(world, rig);
    for (billboardCanvas* billboard : mBillboards) billboard->FaceCamera(rig.position);
}

void BattleUnitSystem::PlaceUnitWidgets(platform::World& world, const platform::CameraRig& rig) {
    const platform::Vector2 screen = platform::Screen::Size();
    // The bars live on the battle's canvas, which on a wide window keeps its shape in a centred column:
    // the units' screen points are handed over in that column's pixels.
    platform::ui::UiRect area{0.0f, 0.0f, screen.x, screen.y};
    if (platform::GameObject* ui = world.Find("MainUI")) {
        if (const auto* canvas = ui->GetComponent<platform::ui::Canvas>()) area = canvas->ContentArea(screen);
    }
    for (std::size_t i = 0; i < mUnits.size(); ++i) {
        if (i + platform::PREFETCH_AHEAD < mUnits.size())
            platform::PrefetchForRead(mUnits[i + platform::PREFETCH_AHEAD]);
        CharactorBehavior* unit = mUnits[i];
        if (!unit || !unit->HasUI() || !unit->HasWidgetOnShow()) continue;
        // The bars sit just over the head, so they stay above the figure however near the camera comes.
        const platform::Vector3 top =
            unit->GetTransform().Position() + platform::Vector3{0.0f, HeadHeight(*unit), 0.0f};
        const platform::Vector3 p = rig.WorldToScreenPoint(top, screen);
        // Behind the camera the projection means nothing: the bars keep their last place.
        if (p.z > 0.0f) unit->PlaceUI({p.x - area.x, p.y - area.y}, {area.width, area.height});
    }
}

void BattleUnitSystem::AddUnit(CharactorBehavior& unit) {
    mUnits.push_back(&unit);
}

void BattleUnitSystem::RemoveUnit(CharactorBehavior& unit) {
    RemoveFrom(mUnits, unit, mUpdating);
}

void BattleUnitSystem::AddBillboard(billboardCanvas& billboard) {
    mBillboards.push_back(&billboard);
}

void BattleUnitSystem::RemoveBillboard(billboardCanvas& billboard) {
    RemoveFrom(mBillboards, billboard, false);
}

std::size_t BattleUnitSystem::UnitCount() const {
    return static_cast<std::size_t>(
        std::count_if(mUnits.begin(), mUnits.end(), [](const CharactorBehavior* u) { return u != nullptr; }));
}
