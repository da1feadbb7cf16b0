#pragma once
// The mesh-painting service in one include: paintables and their masks, brushes, the connector,
// the screen-hit base, the paint-along-a-tool painter, channel counters and undo states.
#include "engine/platform/painting/PaintAlongTool.h"
#include "engine/platform/painting/PaintBrush.h"
#include "engine/platform/painting/PaintChannelCounter.h"
#include "engine/platform/painting/PaintConnector.h"
#include "engine/platform/painting/PaintHitScreenBase.h"
#include "engine/platform/painting/PaintStates.h"
#include "engine/platform/painting/PaintableMesh.h"
#include "engine/platform/painting/PaintableTexture.h"
