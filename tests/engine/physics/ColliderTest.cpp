#include "tests/engine/physics/PhysicsScene.h"
#include <gtest/gtest.h>
