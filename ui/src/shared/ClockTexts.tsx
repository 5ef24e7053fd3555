// The consoles' clock texts (the header's date and time, today's long date): leaves on the
// page's second tick that write their own text, so the tick renders nothing of the console and
// all of them change in the same frame.
import { LiveText, type LiveTextProps } from './LiveText';
import { formatHeaderClock, formatLongDate } from './time';
import { everySecond } from './ticker';

type TextAttributes = Omit<LiveTextProps, 'subscribe' | 'read'>;

const headerClock = () => formatHeaderClock(new Date());
const longDate = () => formatLongDate(new Date());

export function HeaderClockText(attributes: TextAttributes) {
  return <LiveText {...attributes} subscribe={everySecond} read={headerClock} />;
}

export function LongDateText() {
  return <LiveText subscribe={everySecond} read={longDate} />;
}
