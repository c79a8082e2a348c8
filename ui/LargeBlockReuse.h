#pragma once

namespace miravesk {

// While at least one of these exists, freed memory blocks of any size stay with the program for
// its next allocations instead of going back to the system.
//
// Laying out a line of millions of characters takes a few hundred megabytes of working arrays,
// freed and taken again at each edit of the line. Handed back to the system each time, those pages
// come back to the program one page fault at a time, and the page faults cost more than the layout
// itself. When the last holder goes, what is free is given back at once.
class LargeBlockReuse {
public:
    LargeBlockReuse();
    ~LargeBlockReuse();
    LargeBlockReuse(const LargeBlockReuse&) = delete;
    LargeBlockReuse& operator=(const LargeBlockReuse&) = delete;
};

} // namespace miravesk
