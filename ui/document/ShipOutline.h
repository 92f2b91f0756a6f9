#pragma once
// How the ship tree arranges the masts and sails: which node each hangs under and in what order.
// The ship file does not keep it (a loaded ship shows every mast under the ship), yet the user
// builds it up with the tree editor, so the document keeps it with every undo step: the tree after
// undo or redo is the tree as it was at that step.

#include <vector>

struct tOutlineNode {
  enum class tKind { Mast, Sail };
  tKind Kind = tKind::Mast;
  int Index = 0;   // the part's place in the ship's Masts or Sails
  int Parent = -1;  // the place in Masts of the mast whose node it hangs under; -1: the ship's node
  bool operator==(const tOutlineNode&) const = default;
};

// The mast and sail nodes in the tree's order (a parent before what hangs under it). Empty: the
// arrangement of a loaded ship.
using tShipOutline = std::vector<tOutlineNode>;
