// Column rules of the ladder grid that the editor's files share.
#pragma once

namespace fv::ladder_grid {

// Columns 0, 2, 4 hold contacts; 1, 3, 5 the links between them; 6 the coil.
inline bool IsContactColumn(int c) { return c == 0 || c == 2 || c == 4; }
inline bool IsLinkColumn(int c) { return c == 1 || c == 3 || c == 5; }

}  // namespace fv::ladder_grid
