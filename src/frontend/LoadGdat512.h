#pragma once
// The image-archive loader of the front-end screens: every sheet they load is 512 x 512.
void LoadGdat512(const char* path, int slot);
