// Ear clipping: a model file's polygon face, given as its corners' positions in
// order, cut into triangles that cover its outline. Concave outlines and corners
// repeated one after the other are handled; the triangles keep the face's winding.
#pragma once
#include <array>
#include <vector>

// The triangles, as indices into corners (three floats each: x, y, z). The face is
// laid flat on the plane its normal is most nearly across (Newell's normal), so a
// slightly bent face cuts as its shadow there. A corner at the same place as the
// one before it adds nothing: a face of n corners, r of them such repeats, gives
// n - 2 - r triangles. A face that crosses itself has no true ear once its
// crossing is reached; the corner that turns most like an ear is cut then, so the
// result still has n - 2 - r triangles and the cutting always ends, though those
// triangles may overlap where the outline crosses.
std::vector<std::array<int, 3>>
TriangulatePolygon(const std::vector<std::array<float, 3>>& corners);
