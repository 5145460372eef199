// `ironvale catalogue`: lists the troops, formations and battles of the game data.
#include "app/Commands.h"

namespace app {

void AddCatalogueCommand(CLI::App& app, CommandContext& ctx) {
    CLI::App* sub = app.add_subcommand("catalogue", "List the troops and formations, or show one troop or battle");
    sub->callback([&ctx] { ctx.Prepare(); });
}

}  // namespace app
