#include "tests/platform/vehicle/CarScene.h"
#include <gtest/gtest.h>
