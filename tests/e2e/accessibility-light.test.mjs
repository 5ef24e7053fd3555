// Every screen and dialog of the UI in light mode, checked by axe-core against the WCAG 2.0 and 2.1
// A and AA rules (the walk is in lib/accessibility-walk.mjs; the other theme has a file of its own).
import { describeWalk } from './lib/accessibility-walk.mjs';

describeWalk('light');
