// Fuzz target: arbitrary bytes as the formation file of the game data, loaded as the game starts.
#include "fuzz/CatalogueFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::LoadWith(fuzzsupport::CatalogueFile::Formations, fuzzsupport::Text(data, size));
    return 0;
}
