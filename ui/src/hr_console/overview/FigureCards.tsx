// The seven figure cards of the summary band, shown on every tab. Placeholder until the overview
// tab arrives: the slot only.
import type { TeamFigures } from './team-figures';

export function FigureCards(_props: { figures: TeamFigures; isDarkMode: boolean }) {
  return <section className="hr-figure-cards" aria-label="Team figures" />;
}
