// Fuzz target: arbitrary bytes as the shop's pack catalogue.
#include "fuzz/FuzzSupport.h"
#include "shell/ShopMng.h"

// Loads each input into the emptied shop singleton: a refused text must leave no packs behind, and
// the packs of an accepted one are looked up by their own product ids.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Scratch();
    ShopMng& shop = ShopMng::Instance();
    shop.Clear();
    const std::string text(fuzzsupport::Text(data, size));
    if (!shop.LoadFromText(text) && !shop.GetallItem().empty()) __builtin_trap();
    for (const ShopPackDefine& pack : shop.GetallItem())
        static_cast<void>(shop.GetPackById(pack.mStoreProductId));
    return 0;
}
