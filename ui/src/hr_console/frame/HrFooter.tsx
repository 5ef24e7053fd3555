import { appVersion } from '../../shared/config';

export function HrFooter() {
  return <footer className="hr-frame-footer">{`Zudude v${appVersion} · HR Console · Powered by Rovedi`}</footer>;
}
