// The tray's list of template numbers, one per packed piece, in packing order. The box alone
// writes it, together with its own two lists: it appends when it packs a piece, removes an entry
// when it takes one back out and empties it when it builds a level. The tray's own component
// derives from this one and owns the rest. It lives here so that the box never needs the tray
// itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/GameObject.h"

class TrayRecord : public engine::Component {
public:
    using ComponentKinds = engine::Kinds<TrayRecord>;  // the tray derives from it
    // Parallel to the box's setCube and whichCubePos: entry i is the template number of packed piece i.
    const std::vector<int32_t>& SetCubes() const { return SetCubes_; }

private:
    friend class Box;
    friend struct BoxRecordAccess;
    std::vector<int32_t> SetCubes_;
};
