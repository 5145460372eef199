// The cash shop's catalogue of packs (from "GameData/ShopConfig") and the routine that grants a bought pack.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Component;
}  // namespace platform

/// One pack the shop sells: what the player receives for it.
struct ShopPackDefine {
    /// One granted line of a pack.
    struct ShopItem {
        int mItemId = 0;  ///< an eITEM_ID value
        int mValue = 0;   ///< quantity granted
    };

    std::string mStoreProductId;      ///< the pack id offers name
    std::vector<ShopItem> mListItem;  ///< granted in this order
    std::string mDescription;         ///< the pack's text
};

/// Plain single instance, filled once at start and read-only afterwards.
class ShopMng {
  public:
    static constexpr const char* ConfigFilePath = "GameData/ShopConfig";
    static constexpr float GRANT_DELAY = 0.1f;  ///< game seconds from payment to the items arriving

    std::vector<ShopPackDefine> mListPack;  ///< in file order

    static ShopMng& Instance();

    /// Appends the packs of the catalogue file; a missing or unreadable file logs a warning and adds none.
    void InitShop();
    /// Reads a catalogue text; false (and nothing appended) when it is not valid JSON.
    bool LoadFromText(const std::string& text);
    /// The first pack with this id, or null.
    const ShopPackDefine* GetPackById(const std::string& packId) const;
    const std::vector<ShopPackDefine>& GetallItem() const { return mListPack; }
    /// Starts the grant routine on "GameMng", so the items arrive even when the shop closes; without a
    /// "GameMng" object the routine runs on `fallbackHost` (the offer that was bought), if given.
    void OnPackPurchased(const std::string& packId, platform::Component* fallbackHost = nullptr);

    /// Empties the catalogue (tests start from a clean shop).
    void Clear() { mListPack.clear(); }
};
