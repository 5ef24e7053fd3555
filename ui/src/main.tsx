import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import App from './shell/App';
import { RememberNotice } from './shell/RememberNotice';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
    <RememberNotice />
  </StrictMode>,
);
