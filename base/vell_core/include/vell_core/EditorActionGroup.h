#pragma once

namespace CL {

class Editor;

// Makes the editor's changes during its life one undo step.
class EditorActionGroup {
public:
    explicit EditorActionGroup(Editor& editor);
    ~EditorActionGroup();
    EditorActionGroup(const EditorActionGroup&) = delete;
    EditorActionGroup& operator=(const EditorActionGroup&) = delete;

private:
    Editor& editor_;
};

} // namespace CL
