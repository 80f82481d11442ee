#pragma once

#include <functional>

class QTextDocument;

namespace vell::qt::paged_layout {

// Makes the edit to a paged document while it is not laid out, then lays it out anew from
// its start to its end. Qt lays a paged document out lazily, and after an edit only from
// the edit on: what an edit moves while that layout is unfinished keeps stale places, is
// measured there, and is drawn over other text or not at all; and each step of an edit
// would lay the rest of the document out again.
void Edit(QTextDocument& document, const std::function<void()>& edit);

} // namespace vell::qt::paged_layout
