#pragma once
// Pardune's tool windows are MDI children of the frame window (`shell/Main.h`); each unit of this
// folder is one window or the file format it reads and writes.
#include "shell/Main.h"
