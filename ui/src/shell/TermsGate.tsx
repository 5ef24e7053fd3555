// The terms every user accepts before the program shows anything else: what is recorded while
// tracking and where it goes.
import { recordTermsAcceptance, termsVersion } from './terms';

export interface TermsGateProps {
  onAccepted: () => void;
}

export function TermsGate({ onAccepted }: TermsGateProps) {
  const accept = () => {
    recordTermsAcceptance();
    onAccepted();
  };
  return (
    <main className="vz-gate">
      <section className="vz-gate-card vz-terms" aria-labelledby="vz-terms-title">
        <h1 id="vz-terms-title">Terms of Use and Monitoring Notice</h1>
        <p className="vz-muted">Version {termsVersion}</p>
        <p>
          Veraro Zuzova is your organisation&apos;s work-time and activity monitor. While you track work time it
          records:
        </p>
        <ul>
          <li>the application in the foreground and the titles of its windows;</li>
          <li>how long the computer has been idle;</li>
          <li>
            screenshots of your screens at random moments, with messaging and social-media windows blurred before
            they leave this computer.
          </li>
        </ul>
        <p>
          These records are sent to your organisation&apos;s backend server, and the screenshots to the media
          hosting service your organisation uses. Your organisation&apos;s HR staff can see them. Nothing is recorded
          while tracking is stopped.
        </p>
        <button type="button" className="vz-primary vz-wide" onClick={accept}>
          I Accept
        </button>
      </section>
    </main>
  );
}
