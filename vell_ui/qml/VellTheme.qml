import com.marrowlane.vell_ui

// The shared look: palette, fonts, bevel width, indicator and flow-control colours.
// Every component that needs it makes its own instance; all values are constant, and
// they come from the root type, which works them out once for the program.
VellThemeValues {}
