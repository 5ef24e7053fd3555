// The band above the tab strip: the heading with today's date, the action buttons and the
// team's figure cards.
import { FigureCards } from '../overview/FigureCards';
import type { TeamFigures } from '../overview/team-figures';
import { LongDateText } from '../../shared/ClockTexts';

export interface SummaryBandProps {
  figures: TeamFigures;
  isDarkMode: boolean;
  isDesignatedHr: boolean;
  onOpenLeaves: () => void;
  onOpenSupport: () => void;
  onAddDeveloper: () => void;
  onAssignHr: () => void;
}

export function SummaryBand({ figures, isDarkMode, isDesignatedHr, onOpenLeaves, onOpenSupport, onAddDeveloper, onAssignHr }: SummaryBandProps) {
  return (
    <>
      <section className="hr-frame-summary">
        <div>
          <h1>HR Management Console</h1>
          <p className="hr-muted">
            <LongDateText />
          </p>
        </div>
        <div className="hr-frame-summary-actions">
          {figures.pendingLeaves > 0 && (
            <button type="button" className="hr-secondary hr-frame-pill-amber" onClick={onOpenLeaves}>
              {`${figures.pendingLeaves} Pending Leaves`}
            </button>
          )}
          {figures.openTickets > 0 && (
            <button type="button" className="hr-secondary hr-frame-pill-rose" onClick={onOpenSupport}>
              {`${figures.openTickets} Open Tickets`}
            </button>
          )}
          <button type="button" className="hr-primary" onClick={onAddDeveloper}>
            + Add Developer
          </button>
          {isDesignatedHr && (
            <button type="button" className="hr-secondary" onClick={onAssignHr}>
              Assign HR User
            </button>
          )}
        </div>
      </section>
      <FigureCards figures={figures} isDarkMode={isDarkMode} />
    </>
  );
}
