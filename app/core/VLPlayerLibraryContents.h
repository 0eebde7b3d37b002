#pragma once

#include "library/VLDataManager.h"

struct VLEmbeddedLibrary;

// The library model's records of the embedded player's library: what reading the file the player
// has just read gives, without reading it again. Texts are the player's own (shared, not copied);
// the persistent ids and playlist ids are the player's, which agree with the file except where the
// player had to make one up. A number the player holds as 0 reads as missing. Any thread that may
// read `library`.
VLLibraryContents VLPlayerLibraryContents(const VLEmbeddedLibrary& library);
