#pragma once
// The small repeated props of the roadside, each a blueprint shared by all its copies.
#include "content/art/Blueprint.h"

namespace content {

// Wooden telegraph pole with cross arm and insulators; its three wires sag over span metres
// along +x to where the next pole stands.
Blueprint telegraphPole(float span);
// A flat-crowned steppe tree and a bare dead one; both stand on their trunk's foot.
Blueprint acaciaTree();
Blueprint deadTree();
// Stones and dry bushes in a few shapes (index wraps).
Blueprint rock(int shape);
Blueprint bush(int shape);
// A low tuft of dry grass blades; too small to cast a shadow worth drawing.
Blueprint grassTuft();
// One 3 m length of post-and-rail fence from its post along +x; the broken one has a fallen rail.
constexpr float kFenceBay = 3.0f;
Blueprint fenceBay(bool broken);
// A 200 l drum (white: tinted by the copy) and a wooden crate 0.9 m on a side.
Blueprint barrel();
Blueprint crate();
// Roadside signs, their faces turned to local -z: a kilometre post and a warning triangle.
Blueprint kilometrePost();
// A white roadside marker post with a black band and a reflector on the side facing -z.
Blueprint delineatorPost();
Blueprint warningSign();

} // namespace content
