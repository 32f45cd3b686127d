/*
 * Starts the layer's per-frame update when it is set up.
 */
#include "kit/LoadingLayer.h"

void LoadingLayer::init() { scheduleUpdate(); }
