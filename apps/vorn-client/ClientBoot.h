#pragma once
// The client's boot as its entry runs it, shared with the in-process runs
// of the start-up road: the game's services, the window and sign-in layers,
// the scenes, then the init scene. Progress, messages and dialogs go to one
// line sink (the console for a person); a player, when given, hears them
// and answers the dialogs.
#include <functional>
#include <string>

namespace vorn::client {

class Player;

using LineSink = std::function<void(const std::string&)>;
// Prints the line to standard output at once.
void PrintLine(const std::string& line);

// Every file under the folder becomes an asset keyed by its relative path
// without the extension ("PatchTable.bytes" is "PatchTable"); the count.
// Documents under "Templates/", "Controllers/", "Atlases/" and "Textures/"
// also become the template, controller, atlas or texture of their name.
int RegisterContentFolder(const std::string& folder);

void Boot(Player* player, LineSink sink);
// Ends the engine and forgets the services (the process may boot again).
void Shutdown();

}  // namespace vorn::client
