#include "vell_core/EditorActionGroup.h"

#include "vell_core/Editor.h"

namespace CL {

EditorActionGroup::EditorActionGroup(Editor& editor) : editor_(editor)
{
    editor_.BeginActionGroup();
}

EditorActionGroup::~EditorActionGroup()
{
    editor_.EndActionGroup();
}

} // namespace CL
