#pragma once
// The title's calls on screens that are not in the game yet. Each says once on stderr that
// it did nothing and answers the "nothing happened" result; a class that lands is wired here.
namespace title_partners {

// Whether the key-configuration screen and the replay list exist; a menu entry whose screen does
// not is shown and does nothing.
bool KeyConfigReady();
bool ReplayListReady();
void CreateKeyConfig(float priority);
void CreateReplayList(float priority);

} // namespace title_partners
