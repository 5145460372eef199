// Reading the shop catalogue and granting a bought pack a moment after its payment.
#include "shell/ShopMng.h"

#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/time/Routine.h"
#include "profile/PlayerProfile.h"
#include "widgets/UpdateInventory.h"

namespace {

// Loads packs from JSON into one shared list and turns a paid pack id into inventory items.
// InitShop reads the file and LoadFromText appends its packs, which must happen before a purchase
// can find one. OnPackPurchased picks a component to run the delayed coroutine, which ends in
// GrantNow; with no component, GrantNow runs directly. GrantNow looks the pack up by id, adds its
// items to the profile, passes the same amounts to the on-screen counters and saves.
constexpr const char* COUNTERS_TAG = "PlayerInventory";
constexpr const char* ROOT_OBJECT = "GameMng";

// Only JSON integers count: a missing key, 5.0 or "5" all give 0.
int IntOr0(const nlohmann::ordered_json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<int>() : 0;
}

std::string TextOrEmpty(const nlohmann::ordered_json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads what it can and leaves the rest at defaults. An entry that is not an object still yields
// an empty pack, so the list keeps one pack per entry of the file.
ShopPackDefine ReadPack(const nlohmann::ordered_json& entry) {
    ShopPackDefine pack;
    if (!entry.is_object()) return pack;
    pack.mStoreProductId = TextOrEmpty(entry, "storePackId");
    pack.mDescription = TextOrEmpty(entry, "desc");
    auto items = entry.find("items");
    if (items == entry.end() || !items->is_array()) return pack;
    for (const auto& item : *items) {
        if (!item.is_object()) continue;
        pack.mListItem.push_back({IntOr0(item, "id"), IntOr0(item, "value")});
    }
    return pack;
}

/// The currency counters. They sit in the main menu, which is hidden while the shop is shown, so a hidden
/// counter is animated too: it must read the new totals when the menu comes back.
UpdateInventory* FindCounters(platform::World* world) {
    if (!world) return nullptr;
    // A shown object with the tag settles the search, even if it has no counter component; hidden
    // ones are looked at only when no such object is found.
    if (platform::GameObject* shown = world->FindWithTag(COUNTERS_TAG)) {
        return shown->GetComponent<UpdateInventory>();
    }
    for (UpdateInventory* counters : world->FindObjectsOfType<UpdateInventory>(true)) {
        if (counters->GetGameObject().CompareTag(COUNTERS_TAG)) return counters;
    }
    return nullptr;
}

void GrantNow(const std::string& packId) {
    const ShopPackDefine* pack = ShopMng::Instance().GetPackById(packId);
    if (!pack) {
        platform::log::Warn("shop pack '" + packId + "' is not in the catalogue: nothing granted");
        return;
    }
    // A copy, so the loop does not depend on the catalogue staying unchanged while items are added
    // and counters updated.
    const std::vector<ShopPackDefine::ShopItem> items = pack->mListItem;
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    UpdateInventory* counters = FindCounters(platform::World::CurrentOrNull());
    for (const ShopPackDefine::ShopItem& item : items) {
        profile.GetInventoryProfile().AddItem(item.mItemId, item.mValue);
        // The counter is given the amount added, not the new total.
        if (counters) counters->UpdateResource(item.mItemId, item.mValue);
    }
    // One save after the loop, so the pack's items are stored together.
    profile.SaveProfile();
}

// Takes the id by value on purpose: the coroutine keeps its own copy across the wait, while a
// reference could outlive the caller's string.
platform::Routine GrantAfterDelay(std::string packId) {
    co_await platform::WaitForSeconds{ShopMng::GRANT_DELAY};
    GrantNow(packId);
}

// Asks for the base class because any component can run the coroutine; which one it gets does not
// matter.
platform::Component* RootManagerHost() {
    platform::World* world = platform::World::CurrentOrNull();
    platform::GameObject* root = world ? world->Find(ROOT_OBJECT) : nullptr;
    return root ? root->GetComponent<platform::Component>() : nullptr;
}

}  // namespace

// Built on first use. Callers share this one object, so replacing its content through the
// reference is seen by all of them.
ShopMng& ShopMng::Instance() {
    static ShopMng instance;
    return instance;
}

void ShopMng::InitShop() {
    const std::optional<std::string> text = platform::Resources::LoadText(ConfigFilePath);
    if (!text) {
        platform::log::Warn(std::string("shop catalogue '") + ConfigFilePath +
                            "' is missing: the shop is empty");
        return;
    }
    LoadFromText(*text);
}

bool ShopMng::LoadFromText(const std::string& text) {
    std::string error;
    const auto document = platform::json::ParseChecked(text, &error);
    if (!document || !document->is_object()) {
        platform::log::Warn(std::string("shop catalogue '") + ConfigFilePath +
                            "' is not valid: " + (document ? "not an object" : error));
        return false;
    }
    // Valid JSON without a "Packs" array is refused too. The checks all come before the first
    // append, so a refused text leaves the list as it was.
    auto packs = document->find("Packs");
    if (packs == document->end() || !packs->is_array()) {
        platform::log::Warn(std::string("shop catalogue '") + ConfigFilePath + "' has no \"Packs\" list");
        return false;
    }
    // Appends without looking for duplicates: after loading a text twice each pack is listed
    // twice, and GetPackById finds the earlier one.
    for (const auto& entry : *packs) mListPack.push_back(ReadPack(entry));
    return true;
}

// The pointer leads into mListPack, so it must not be kept across a load or Clear, which can
// invalidate it.
const ShopPackDefine* ShopMng::GetPackById(const std::string& packId) const {
    for (const ShopPackDefine& pack : mListPack) {
        if (pack.mStoreProductId == packId) return &pack;
    }
    return nullptr;
}

void ShopMng::OnPackPurchased(const std::string& packId, platform::Component* fallbackHost) {
    platform::Component* host = RootManagerHost();
    // The root object is preferred because a coroutine on the offer's card depends on that card
    // staying alive.
    if (!host) host = fallbackHost;
    if (!host) {
        // Nothing can wait for the delay; the player has paid, so the items arrive at once.
        GrantNow(packId);
        return;
    }
    host->StartCoroutine(GrantAfterDelay(packId));
}
