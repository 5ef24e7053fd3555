// The sign-in screen's left column: the brand and the machine's status as the host reports it.
import { LogoImage } from '../shared/LogoImage';

export interface LoginShowcaseProps {
  version: string;
  online: boolean;
  hardwareId: string;
  environment: string;
}

export function LoginShowcase({ version, online, hardwareId, environment }: LoginShowcaseProps) {
  return (
    <section className="vz-login-showcase">
      <div className="vz-brand">
        <div className="vz-logo-tile">
          <LogoImage height={44} />
        </div>
        <div>
          <div className="vz-brand-name">Veraro Zuzova</div>
          <div className="vz-brand-edition">{version ? `v${version} Enterprise` : 'Enterprise'}</div>
        </div>
      </div>
      <h1 className="vz-headline">
        Smart Tracking <br />
        Built for Modern Teams.
      </h1>
      <p className="vz-lede">
        Secure automated telemetry parsing, device status monitoring, hardware verification layers and real-time
        productivity intelligence vectors for enhanced operational visibility, system reliability, and performance
        analysis.
      </p>
      <dl className="vz-status-box">
        <div>
          <dt>Network Link</dt>
          <dd className={online ? 'vz-online' : 'vz-offline'}>
            <span className="vz-status-dot" aria-hidden="true" />
            {online ? 'Online' : 'Offline'}
          </dd>
        </div>
        <div>
          <dt>Machine Core HWID</dt>
          <dd className="vz-mono vz-ellipsis" title={hardwareId}>
            {hardwareId}
          </dd>
        </div>
        <div>
          <dt>Environment</dt>
          <dd className="vz-accent-text">{environment}</dd>
        </div>
      </dl>
    </section>
  );
}
