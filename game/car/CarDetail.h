#pragma once
// A loose car part that fits a modification slot (engine, wheel, fuel canister). Its settings
// arrive with the car-parts code; the drag controller only needs to know the part is one.
#include "engine/core/Component.h"

class CarDetail : public engine::Component {};
