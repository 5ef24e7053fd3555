import { appVersion } from '../../shared/config';

export function HrFooter() {
  return <footer className="hr-footer">{`Zudude v${appVersion} · HR Console · Powered by Rovedi`}</footer>;
}
