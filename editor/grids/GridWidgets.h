#pragma once

// The three grids of the editing page: EditGrid, FrameGrid above it and SlotGrid beside it.
#include "editor/grids/EditGridView.h"
#include "editor/grids/FrameGridView.h"
#include "editor/grids/SlotGridView.h"
