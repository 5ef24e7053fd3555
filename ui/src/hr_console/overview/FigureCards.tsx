// The seven figure cards of the console's summary band, shown above the tab strip on every tab.
import './overview.css';
import { figureCards, type TeamFigures } from './team-figures';

// Both looks draw from the console's colours, so the cards need no dark-mode switch of their own.
export function FigureCards({ figures }: { figures: TeamFigures; isDarkMode: boolean }) {
  return (
    <section className="hr-figures" aria-label="Team figures">
      {figureCards(figures).map((card) => (
        <article key={card.title} className="hr-card hr-figure" aria-label={card.title}>
          <div className="hr-figure-head">
            <h3>{card.title}</h3>
            <span className="hr-figure-marker" aria-hidden="true">
              {card.marker}
            </span>
          </div>
          <p className={`hr-figure-value hr-tone-${card.tone}${card.monospaced ? ' hr-mono' : ''}`}>{card.value}</p>
          <p className="hr-figure-note">{card.note}</p>
        </article>
      ))}
    </section>
  );
}
