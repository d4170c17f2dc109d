#pragma once
// The title's calls on the screens its menu leads to.
namespace title_partners {

// Whether the key-configuration screen and the replay list can be opened; a menu entry whose
// screen cannot is shown and does nothing.
bool KeyConfigReady();
bool ReplayListReady();
void CreateKeyConfig(float priority);
void CreateReplayList(float priority);

} // namespace title_partners
